#pragma once

#include "PageSetupDialog.h"
#include "PaperCodes.h"

#include <QComboBox>
#include <QPageLayout>
#include <QPageSize>
#include <QRadioButton>

namespace vcat::test {

// Picks paper and orientation in the page-setup dialog as a user does, then presses OK.
inline void ChoosePageInDialog(PageSetupDialog *dialog, QPageSize::PageSizeId size,
                               QPageLayout::Orientation orientation)
{
    auto *papers = dialog->findChild<QComboBox *>(QStringLiteral("paperSize"));
    for (int i = 0; papers && i < papers->count(); ++i) {
        if (papers->itemData(i).toInt() == CodeForPageSize(QPageSize(size)))
            papers->setCurrentIndex(i);
    }
    const char *button = orientation == QPageLayout::Landscape ? "landscape" : "portrait";
    if (auto *radio = dialog->findChild<QRadioButton *>(QLatin1String(button)))
        radio->click();
    dialog->accept();
}

} // namespace vcat::test
