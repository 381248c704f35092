#pragma once

#include "LedgerService.h"

#include <QList>
#include <QString>

namespace vcat::CategoryImport {

// What became of one category of the source.
struct Line {
    enum class Verdict { In, InWithoutSome, LeftOut, Differs };
    Verdict verdict = Verdict::In;
    QString sign;
    QString name;
    QString detail; // why, in the editor's words where it has them; empty for a plain copy
};

struct Outcome {
    QList<Line> lines; // source order; a category the target holds alike has none
    bool whole = true; // every category of the source is now in the target as the source has it
};

// Copies into the target the categories of the source that it lacks by sign, in the source's
// order after the target's own, with names, types and the accounts the target's chart holds.
// Each meets the editor's entry rules as if typed into its grid: sign and name are stored as
// the editor normalises them, and one the editor would refuse or its cells never take stays
// out with the refusal's text, as does a restricted category left without accounts; a sign in
// both stays as the target has it. One transaction of the target, each category brought in
// with its history entry (引入). Rights and lock are the caller's.
Outcome ImportCategories(LedgerService &source, LedgerService &target);

// The verdict as the command prints it.
QString VerdictText(Line::Verdict verdict);

} // namespace vcat::CategoryImport
