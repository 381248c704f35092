/*
 * Declares the ShowForm test slots, with data slots for the table-driven ones.
 */
#pragma once

#include <QObject>

class ShowFormTest : public QObject {
    Q_OBJECT
private slots:
    void opensWindowByDsign_data();
    void opensWindowByDsign();
    void handsBackDatabase_data();
    void handsBackDatabase();
    void byMemberName();
    void failureReachesHost();
};
