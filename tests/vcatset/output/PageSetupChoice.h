#pragma once

#include <QComboBox>
#include <QPageLayout>
#include <QPageSize>
#include <QPageSetupDialog>
#include <QRadioButton>

namespace vcat::test {

// Picks paper and orientation in Qt's page-setup dialog as a user does, then presses OK.
inline void ChoosePageInDialog(QPageSetupDialog *dialog, QPageSize::PageSizeId size,
                               QPageLayout::Orientation orientation)
{
    auto *papers = dialog->findChild<QComboBox *>(QStringLiteral("pageSizeCombo"));
    for (int i = 0; papers && i < papers->count(); ++i) {
        if (papers->itemData(i).value<QPageSize>().id() == size)
            papers->setCurrentIndex(i);
    }
    const char *button = orientation == QPageLayout::Landscape ? "landscape" : "portrait";
    if (auto *radio = dialog->findChild<QRadioButton *>(QLatin1String(button)))
        radio->click();
    dialog->accept();
}

} // namespace vcat::test
