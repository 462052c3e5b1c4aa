#include "data/Gbk.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace Orb {

// Opening a converter looks the code page up by name every time: one per
// thread is kept (a report page converts every cell text both ways).
QByteArray ToGbk(const QString &text)
{
    thread_local QStringEncoder enc("GBK");
    enc.resetState();
    return enc.encode(text);
}

QString FromGbk(const QByteArray &bytes)
{
    thread_local QStringDecoder dec("GBK");
    dec.resetState();
    return dec.decode(bytes);
}

int GbkLength(const QString &text)
{
    return ToGbk(text).size();
}

QByteArray GbkTruncate(const QByteArray &gbk, int maxBytes)
{
    if (gbk.size() <= maxBytes)
        return gbk;
    int i = 0;
    while (i < maxBytes) {
        const int step = (static_cast<unsigned char>(gbk[i]) >= 0x81) ? 2 : 1;
        if (i + step > maxBytes)
            break;
        i += step;
    }
    return gbk.left(i);
}

} // namespace Orb
