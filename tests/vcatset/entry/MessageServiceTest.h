/*
 * Declares the message service test slots; each *_data slot feeds rows to the slot of the same
 * name.
 */
#pragma once

#include <QObject>

class MessageServiceTest : public QObject {
    Q_OBJECT
private slots:
    void componentInstallsQtServiceWhenNoneInstalled();
    void componentKeepsAnInstalledService();
    void lookPerStyle_data();
    void lookPerStyle();
    void boxShowsChineseButtonsAndAnswers_data();
    void boxShowsChineseButtonsAndAnswers();
    void boxShowsTextFromTheLedgerAsText();
};
