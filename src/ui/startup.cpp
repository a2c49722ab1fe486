/*
 * Looks for the dictionary among the candidate places and opens the first step's result. Both
 * failures return null and, when problem is given, leave a message in it: the list of places if no
 * file was located, otherwise what SqlDictionary::open reported. On success problem is left
 * untouched, so test the returned pointer, not the text.
 */
#include "startup.h"

#include "dictionary_location.h"

#include <QDir>

namespace kodrevina {

std::unique_ptr<SqlDictionary> openDictionary(const QString &programFolder, QString *problem)
{
    const QStringList candidates = dictionaryCandidates(programFolder);
    const QString path = locateDictionary(candidates);
    if (path.isEmpty()) {
        QStringList places;
        for (const QString &candidate : candidates)
            places << QDir::toNativeSeparators(candidate);
        if (problem)
            *problem = QStringLiteral("Recnik %1 nije pronadjen. Trazen je ovde: %2")
                           .arg(QString::fromLatin1(dictionaryFileName), places.join(QStringLiteral(", ")));
        return nullptr;
    }
    DictionaryProblem found;
    auto dictionary = SqlDictionary::open(path, &found);
    if (!dictionary && problem)
        *problem = found.message();
    return dictionary;
}

} // namespace kodrevina
