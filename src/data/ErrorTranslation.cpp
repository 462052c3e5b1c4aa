/*
 * Turns an exception that reached a slot into messages: a warning for the cases it knows, and the
 * technical detail in the error window when no warning has told the user. TranslateException
 * clears the shared flag g_reported and dispatches on the exception type. Each translator sets the
 * flag when its warning is enough, and Report then shows the detail only when the flag is clear,
 * clearing it again. Place messages and the Locked case name the books through the link of the
 * open database.
 */
#include "data/ErrorTranslation.h"

#include "data/Database.h"
#include "data/DbError.h"
#include "data/Messages.h"

#include <QDir>
#include <algorithm>

namespace Orb {

namespace {

// One known engine error. A row matches only when code, category and sub-code all agree with the
// first sub-error and its nativeError is 0. A null message stands for the books-in-use text.
struct Translated {
    int code, category, subCode;
    const char *message;
};

// Tested in this order; the first match wins.
const Translated kTable[] = {
    {9734, 38, 6, "其它的数据库表中存在对该记录的引用,记录不能删除"},
    {10770, 42, 18, "数据库打开过程发生错误"},
    {9729, 38, 1, "数据库主键重复"},
    {10763, 42, 11, "数据已被其它用户修改,请重新查找刷新该记录,查看其它用户修改后的数据"},
    {10029, 39, 45, "数据太大,不能保存数据"},
    {10243, 40, 3, "有未关闭的数据表"},
    {10241, 40, 1, nullptr},   // the books are in use: kBooksInUseText
};

// Set by a translator when its warning has already told the user; Report reads it and clears it.
bool g_reported = false;

// Where the books are: the server or the database file, for the messages
// that must say which one failed.
QString BooksPlace()
{
    // Needs the link of the open database. A PostgreSQL link gives the server as host:port, and an
    // SQLite link gives the full path of the database file in its data directory.
    const LinkConfig &link = Database::Link();
    if (link.isPostgres())
        return QStringLiteral("数据库服务器 %1:%2").arg(link.host).arg(link.port);
    return QStringLiteral("数据库文件 ") + QDir(link.dataDir).filePath(kSqliteFileName);
}

// The failures of the place rather than of the data, with what to do.
QString PlaceMessage(int code)
{
    // Tried before the table; an empty result means the code is no failure of the place.
    switch (code) {
    case EngineCode::DiskFull:
        return QStringLiteral("磁盘空间已满，不能写入") + BooksPlace()
               + QStringLiteral("，请腾出磁盘空间后再试");
    case EngineCode::NoPermission:
        return QStringLiteral("没有写入的权限：") + BooksPlace();
    case EngineCode::ServerGone:
        return QStringLiteral("与") + BooksPlace()
               + QStringLiteral("的连接已断开，请检查服务器和网络后重新启动程序");
    default:
        return QString();
    }
}

// The detail goes to the error window only when no warning was enough. Clearing the flag keeps the
// next exception from being silenced.
void Report(const QString &text)
{
    if (!g_reported)
        ShowError(text);
    g_reported = false;
}

void TranslateEngineError(const EDBEngineError &e)
{
    // For a key violation the detail reads "ErrorCode: (9729,38,1,0)", followed by the engine
    // message and a carriage return.
    QString detail = QStringLiteral("ErrorCode:");
    QString subMessage;
    if (!e.errors().isEmpty()) {
        const DbErrorItem &first = e.errors().first();
        subMessage = first.message;
        detail += QStringLiteral(" (%1,%2,%3,%4)")
                      .arg(first.errorCode)
                      .arg(first.category)
                      .arg(first.subCode)
                      .arg(first.nativeError)
                  + first.message + QLatin1Char('\r');
        bool matched = false;
        const QString place = PlaceMessage(first.errorCode);
        if (!place.isEmpty()) {
            ShowWarning(place);
            g_reported = true;
            matched = true;
        }
        // An unmatched error, such as a fallback carrying its native number, gets the general
        // warning. With the flag still clear, its detail also reaches the error window.
        for (const auto &row : kTable) {
            if (matched)
                break;
            if (first.errorCode == row.code && first.category == row.category
                && first.subCode == row.subCode && first.nativeError == 0) {
                ShowWarning(row.message ? QString::fromUtf8(row.message)
                                        : BooksInUseText());
                g_reported = true;
                matched = true;
                break;
            }
        }
        if (!matched)
            ShowWarning(QStringLiteral("数据库操作错误"));
    } else {
        ShowWarning(QStringLiteral("数据库操作错误"));
    }
    Report(QStringLiteral("EDBEngineError:") + detail + QLatin1Char('\t') + subMessage);
}

void TranslateConvertError(const EConvertError &e)
{
    // Conversion errors are always told by a warning: one of the two known texts, else the message
    // itself. Report therefore gets an empty text and, with the flag set, shows nothing.
    const QString message = e.message();
    if (message.contains(QLatin1String("is not a valid date")))
        ShowWarning(QStringLiteral("请按格式YYYY%1MM%1DD 输入日期").arg(QLatin1Char('-')));
    else if (message.contains(QLatin1String("Format '%d' invalid or incompatible with argument")))
        ShowWarning(QStringLiteral("指定的格式与参数类型不匹配!"));
    else
        ShowWarning(message);
    g_reported = true;
    Report(QString());
}

// Failures of the link or the data layer itself. Those told in Chinese are
// the message; the others (a program fault) get the general warning, their
// text going to the error window only.
void TranslateDatabaseError(const EDatabaseError &e)
{
    const QString message = e.message();
    // A character at or above U+2E80, where the CJK blocks begin, marks a message written for the
    // user.
    const bool told = std::any_of(message.begin(), message.end(),
                                  [](QChar c) { return c.unicode() >= 0x2E80; });
    if (message == QStringLiteral("数据库没有连接"))
        ShowWarning(QStringLiteral("没有连接到") + BooksPlace()
                    + QStringLiteral("，请关闭软件后重新启动软件"));
    else
        ShowWarning(told ? message : QStringLiteral("数据库操作错误"));
    // An untold message keeps the flag clear, so its text still reaches the error window after the
    // general warning.
    g_reported = told;
    Report(QStringLiteral("EDatabaseError:") + message);
}

} // namespace

QString BooksInUseText()
{
    // The books-in-use text followed by the place, enclosed in full-width parentheses.
    return QString::fromUtf16(kBooksInUseText) + QStringLiteral("（") + BooksPlace()
           + QStringLiteral("）");
}

void TranslateException(QObject *, const std::exception &error)
{
    // Cleared first so that a flag left over from an earlier call cannot hide this detail.
    g_reported = false;
    // Dispatch by dynamic type. EAbort returns without any message, while range errors and any
    // other exception go straight to the error window with their text.
    if (const auto *e = dynamic_cast<const EDBEngineError *>(&error))
        TranslateEngineError(*e);
    else if (const auto *e = dynamic_cast<const EDatabaseError *>(&error))
        TranslateDatabaseError(*e);
    else if (const auto *e = dynamic_cast<const EConvertError *>(&error))
        TranslateConvertError(*e);
    else if (const auto *e = dynamic_cast<const ERangeError *>(&error))
        Report(QStringLiteral("ERangeError:") + e->message());
    else if (dynamic_cast<const EAbort *>(&error))
        return;
    else
        Report(QStringLiteral("Exception:") + QString::fromUtf8(error.what()));
}

void TranslateUnknownException(QObject *)
{
    // With no type to tell from, only the general text reaches the error window.
    g_reported = false;
    Report(QStringLiteral("Exception:未知错误"));
}

} // namespace Orb
