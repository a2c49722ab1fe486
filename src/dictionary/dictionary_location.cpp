#include "dictionary_location.h"

#include <QDir>
#include <QFileInfo>

namespace kodrevina {

QStringList dictionaryCandidates(const QString &programFolder)
{
    const QDir folder(programFolder);
    const QString name = QString::fromLatin1(dictionaryFileName);
    return {QDir::cleanPath(folder.absoluteFilePath(name)),
            QDir::cleanPath(folder.absoluteFilePath(QStringLiteral("../share/kodrevina/") + name))};
}

QString locateDictionary(const QStringList &candidates)
{
    for (const QString &candidate : candidates) {
        if (QFileInfo::exists(candidate))
            return candidate;
    }
    return {};
}

} // namespace kodrevina
