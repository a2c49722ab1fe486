#pragma once

#include <QString>
#include <QStringList>

namespace kodrevina {

inline constexpr char dictionaryFileName[] = "kodrevina.mdb";

// Where the program looks for its dictionary, in order: beside the executable, then in
// the shared data folder of an installed program (../share/kodrevina/).
QStringList dictionaryCandidates(const QString &programFolder);

// The first candidate that exists, or an empty string.
QString locateDictionary(const QStringList &candidates);

} // namespace kodrevina
