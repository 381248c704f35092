// libFuzzer target over the account-list split, the account-list check and the cell
// normalisation. The first input byte picks the row's restriction type; the rest is the cell
// text as UTF-8. Any broken invariant aborts, which libFuzzer reports as a crash.
#include "FakeLedgerService.h"
#include "GridRows.h"
#include "ScriptedMessages.h"
#include "Validation.h"
#include "basVcat.h"

#include <QCoreApplication>
#include <QSet>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace vcat;

namespace {

void Fail(const char *what, const QString &text)
{
    std::fprintf(stderr, "invariant broken: %s on [%s]\n", what, text.toUtf8().constData());
    std::abort();
}

struct World {
    std::shared_ptr<test::FakeLedgerService> ledger = std::make_shared<test::FakeLedgerService>();
    std::shared_ptr<test::ScriptedMessages> messages = test::ScriptedMessages::Install();
    World()
    {
        ledger->accounts = {QStringLiteral("1001"), QStringLiteral("1002"), QStringLiteral("100201"),
                            QStringLiteral("2201"), QStringLiteral("现金")};
        // The ledger answers this one in another case: the check must treat it as unknown.
        ledger->rewrites.insert(QStringLiteral("abc"), QStringLiteral("ABC"));
        basVcat::SetLedger(ledger);
    }
};

World &TheWorld()
{
    static int argc = 1;
    static char name[] = "fuzz_codes";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static World world;
    return world;
}

// What storage would write for an accounts cell after the editor normalised it.
QStringList StoredCodes(const QString &cell)
{
    return SplitCodes(NormaliseLimitCodes(cell).trimmed());
}

void CheckSplit(const QString &text)
{
    const QStringList codes = SplitCodes(text);
    for (const QString &code : codes) {
        if (code.contains(QLatin1Char(',')))
            Fail("a split code holds a comma", text);
        if (code != code.trimmed())
            Fail("a split code keeps blanks", text);
    }
    const QString trimmed = text.trimmed();
    // One element per comma: the empty rest after a trailing comma is not an element.
    if (trimmed.endsWith(QLatin1Char(',')) && SplitCodes(trimmed).size() != trimmed.count(QLatin1Char(',')))
        Fail("a trailing comma made an element", text);
}

void CheckNormalisation(const QString &text)
{
    const QString once = NormaliseSignOrName(text);
    if (NormaliseSignOrName(once) != once)
        Fail("sign/name normalisation is not idempotent", text);
}

// The accounts rule drops one trailing comma per edit by design, so a second pass may change
// the text; for a list the check accepts, what storage writes from it must not change.
void CheckAccountsNormalisation(World &world, const QString &text)
{
    const QString once = NormaliseLimitCodes(text);
    const test::GridRows rows({{QString(), QStringLiteral("记"), QStringLiteral("记账凭证"),
                                QStringLiteral("借方必有"), once}});
    world.messages->shown.clear();
    if (CheckLimitCodes(once, 1, rows) != HostTrue)
        return;
    if (StoredCodes(NormaliseLimitCodes(once)) != StoredCodes(once))
        Fail("normalising accounts twice changes the stored codes", text);
}

void CheckLimits(World &world, const QString &text, bool restricted)
{
    const test::GridRows rows({{QString(), QStringLiteral("记"), QStringLiteral("记账凭证"),
                                restricted ? QStringLiteral("借方必有") : QStringLiteral("无限制"), text}});
    world.messages->shown.clear();
    const HostBool verdict = CheckLimitCodes(text, 1, rows);
    const qsizetype shown = world.messages->shown.size();
    if (verdict != HostTrue) {
        if (verdict != HostFalse || shown != 1)
            Fail("a refusal without exactly one message", text);
        return;
    }
    if (shown != 0)
        Fail("a pass that showed a message", text);
    // A passed list is what storage splits: known codes only, each once, none empty.
    const QStringList codes = SplitCodes(text.trimmed());
    if (!restricted) {
        if (!codes.isEmpty())
            Fail("an unrestricted row passed with codes", text);
        return;
    }
    if (codes.isEmpty())
        Fail("a restricted row passed without codes", text);
    QSet<QString> seen;
    for (const QString &code : codes) {
        if (!world.ledger->accounts.contains(code))
            Fail("a passed list holds an unknown code", text);
        if (seen.contains(code))
            Fail("a passed list holds a code twice", text);
        seen.insert(code);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    World &world = TheWorld();
    if (size == 0)
        return 0;
    const bool restricted = (data[0] & 1) != 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    CheckSplit(text);
    CheckNormalisation(text);
    CheckAccountsNormalisation(world, text);
    CheckLimits(world, text, restricted);
    return 0;
}
