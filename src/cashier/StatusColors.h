#pragma once
// The colours the cashier windows give a row or a status strip by its status.

#include "cashier/Posting.h"
#include "components/OrbNDBGrid.h"
#include "components/OrbQueryUnit.h"

#include <QColor>
#include <QPalette>

namespace Orb {

inline const QColor kUnverifiedColor(0xFF, 0xD2, 0xFF);   // $FFD2FF
inline const QColor kVerifiedColor(0xE1, 0xE1, 0xC4);     // $C4E1E1

// Unverified rows get the background $FFD2FF; the highlighted one shows it
// in its font instead.
inline void PaintUnverifiedRows(TOrbNDBGrid *grid, TOrbQuery *query, const QPalette &palette)
{
    grid->OnApplyCellAttr = [query, palette](TOrbNDBGrid *, int, TCellAttr &a) {
        const int status = query->fieldIndex(QStringLiteral("STATUS"));
        if (status < 0 || query->textAt(a.row, status) != kStatusUnverified)
            return;
        if (a.selected) {
            a.foreground = kUnverifiedColor;
        } else {
            a.background = kUnverifiedColor;
            a.foreground = palette.color(QPalette::WindowText);
        }
    };
}

} // namespace Orb
