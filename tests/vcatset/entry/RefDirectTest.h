/*
 * Declares the RefDirect test slots; each *_data slot feeds rows to the slot of the same name.
 */
#pragma once

#include <QObject>

class RefDirectTest : public QObject {
    Q_OBJECT
private slots:
    void callsInOrder_data();
    void callsInOrder();
    void failureGivesLockBack_data();
    void failureGivesLockBack();
    void freshServicesWhenNoneHandedOver();
    void byMemberName();
    void loginKeptUntilComponentUnloaded();
    void refusedWithoutServices_data();
    void refusedWithoutServices();
    void factoryMayCreateTheOtherService();
};
