#pragma once
// The language setting of the shared dialogs and the font it selects.

#include <QFont>

namespace Orb {

enum TLanguage { GB, BIG5 };

// "宋体" at 9 points for GB, the traditional-Chinese 新細明體 at 11 for BIG5.
inline QFont LanguageFont(TLanguage language)
{
    return language == BIG5 ? QFont(QStringLiteral("新細明體"), 11)
                            : QFont(QStringLiteral("宋体"), 9);
}

} // namespace Orb
