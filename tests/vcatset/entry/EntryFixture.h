/*
 * Test setup for the component's entry points. The log, FakeDatabase, RecordingLedger and
 * RecordingLogin all share one event log, so each test reads one ordered list of calls. The window
 * opener records which window RefDirect or ShowForm would open, and can throw on request.
 */
#pragma once

#include "RecordingServices.h"
#include "ScriptedMessages.h"
#include "basVcat.h"
#include "clsVcatSet.h"

#include <memory>

namespace vcat::test {

// One component over recording services, with the window step recorded instead of shown.
struct EntryFixture {
    explicit EntryFixture(bool dsignEmpty = false)
        : log(std::make_shared<QStringList>()),
          messages(ScriptedMessages::Install()),
          db(std::make_shared<FakeDatabase>(log, dsignEmpty)),
          ledger(std::make_shared<RecordingLedger>(log, db)),
          login(std::make_shared<RecordingLogin>(log))
    {
        // The basVcat globals outlive any one fixture, so they are cleared first; otherwise a
        // ledger, login or rsDsign from an earlier test would still be set in this one.
        basVcat::SetLedger(nullptr);
        basVcat::SetLogin(nullptr);
        basVcat::rsDsign().reset();
        // Captures the message service, not the fixture, so NotifyRefused logs how many messages
        // were shown before it ran, as in "after 1 message(s)".
        login->messagesShown = [m = messages] { return int(m->shown.size()); };
        component.SetWindowOpener([this](EntryWindow w) {
            // The preset window logs as frmVCATFill and the editor as frmVCAT; when failInWindow
            // is set, the DataError thrown after logging tests the cleanup on failure.
            log->append(w == EntryWindow::Presets ? QStringLiteral("window frmVCATFill")
                                                  : QStringLiteral("window frmVCAT"));
            if (failInWindow)
                throw DataError(DataErrorNumber::Other, QStringLiteral("窗口出错"));
        });
    }

    void HandOverServices()
    {
        component.SetNewZwPub(ledger);
        component.SetNewLogin(login);
    }

    EventLog log;
    // Declared before component, so members are built in that order and the scripted service is
    // installed before the component's constructor runs.
    std::shared_ptr<ScriptedMessages> messages;
    std::shared_ptr<FakeDatabase> db;
    std::shared_ptr<RecordingLedger> ledger;
    std::shared_ptr<RecordingLogin> login;
    clsVcatSet component;
    bool failInWindow = false;
};

} // namespace vcat::test
