#pragma once

#include "FakeLedgerService.h"
#include "ScriptedMessages.h"
#include "basVcat.h"

#include <QTest>

namespace vcat::test {

// Installs a fresh fake ledger service as gLedger and a message recorder.
struct RulesFixture {
    std::shared_ptr<FakeLedgerService> ledger = std::make_shared<FakeLedgerService>();
    std::shared_ptr<ScriptedMessages> messages = ScriptedMessages::Install();

    RulesFixture() { basVcat::SetLedger(ledger); }
    ~RulesFixture() { basVcat::SetLedger(nullptr); }

    // No message, or exactly the one given, with the information icon.
    void VerifyMessage(const QString &text, const QString &title) const
    {
        if (text.isEmpty()) {
            QVERIFY2(messages->shown.isEmpty(), qPrintable(messages->shown.value(0).text));
            return;
        }
        QCOMPARE(messages->shown.size(), 1);
        QCOMPARE(messages->shown.at(0).text, text);
        QCOMPARE(messages->shown.at(0).title, title);
        QCOMPARE(messages->shown.at(0).style, MsgStyle::Information);
    }
};

} // namespace vcat::test
