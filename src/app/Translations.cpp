#include "app/Translations.h"

#include <QCoreApplication>
#include <QByteArray>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace Orb {

void UseChineseDates()
{
    // Qt reads the system locale from the environment once, at its first
    // use; the C library must not see the name, which may not be installed
    // (setlocale would then fall back to plain ASCII for every category).
    const QByteArray previous = qgetenv("LC_TIME");
    const bool had = qEnvironmentVariableIsSet("LC_TIME");
    qputenv("LC_TIME", "zh_CN.UTF-8");
    (void)QLocale::system();
    if (had)
        qputenv("LC_TIME", previous);
    else
        qunsetenv("LC_TIME");
}

bool InstallTranslations(QCoreApplication &app)
{
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    auto *translator = new QTranslator(&app);
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                          QStringLiteral("_"), dir)) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace Orb
