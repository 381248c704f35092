/*
 * Declares the single slot that installs the package and runs a consumer.
 */
#pragma once

#include <QObject>

class PackageTest : public QObject {
    Q_OBJECT
private slots:
    void installedPackageServesAnotherHost();
};
