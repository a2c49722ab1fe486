#pragma once

#include "sql_dictionary.h"

#include <QString>

#include <memory>

namespace kodrevina {

// Finds and opens the dictionary of the program in programFolder. On failure returns null
// and a message for the player naming the file (or the places looked in) and what is wrong.
std::unique_ptr<SqlDictionary> openDictionary(const QString &programFolder, QString *problem);

} // namespace kodrevina
