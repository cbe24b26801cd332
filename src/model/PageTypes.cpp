#include "model/PageTypes.h"

const QStringList &PageTypes::mainPageTypes()
{
    static const QStringList types {HOME,    MUSIC, SHOWS,   PHOTOS,    VIDEOS,
                                    TWITTER, SITES, BROWSER, BIOGRAPHY, STORE};
    return types;
}

bool PageTypes::isMainPageType(const QString &pageName)
{
    return mainPageTypes().contains(pageName);
}

QString PageTypes::pageName(const QString &moduleName)
{
    QString name = moduleName;
    const qsizetype at = name.indexOf(QLatin1String("QX"));
    if (at >= 0)
        name.remove(at, 2);
    if (!name.isEmpty())
        name[0] = name[0].toLower();
    return name;
}

QString PageTypes::moduleName(const QString &pageName)
{
    QString name = pageName;
    if (!name.isEmpty())
        name[0] = name[0].toUpper();
    return QLatin1String("QX") + name;
}
