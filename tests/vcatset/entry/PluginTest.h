#pragma once

#include <QObject>

class PluginTest : public QObject {
    Q_OBJECT
private slots:
    void metadataDescribesTheModule();
    void createsComponentCallableBothWays();
    void failureCrossesThePlugin();
};
