#pragma once

#include "dictionary.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QString>

#include <memory>

namespace kodrevina {

inline constexpr char dictionaryFileName[] = "kodrevina.mdb";
// Where an installed program's own dictionary lies, relative to the prefix's folder of
// programs (bin/ or games/): a folder of its own, apart from kodrevina/kodrevina.mdb in a data
// folder, which is the player's.
inline constexpr char installedDictionary[] = "share/kodrevina/dictionary/kodrevina.mdb";

// The folder of the running program as the file system spells it. Paths here are bytes
// (QFile::encodeName), not text: a folder's name need not be valid UTF-8, and text would
// lose the bytes that are not.
QByteArray programFolder();

// Where the program looks for its dictionary, in order, each place once: beside the
// executable (a build tree); the user's data folder and then the system's data folders, as
// the XDG base directory rules name them ($XDG_DATA_HOME, by default ~/.local/share, and
// each absolute entry of $XDG_DATA_DIRS, by default /usr/local/share and /usr/share), each
// with kodrevina/kodrevina.mdb; then the installed program's own copy under its prefix,
// ../share/kodrevina/dictionary/kodrevina.mdb. The environment's bytes are kept as they are.
QByteArrayList dictionaryCandidates(const QByteArray &programFolder);

// The dictionary file to play with: the one the player chose (chosenFile), or else the first
// one found in the places of dictionaryCandidates(programFolder), the first place where
// anything of that name exists. Only looks: whether the file is usable is for opening to
// tell. Throws DictionaryError: notFound when the chosen file is missing, notFoundAnywhere
// when, with none chosen, every place lacks one (the message lists the first places and counts
// the rest); linkLoop when the file taken is a loop of symbolic links. The chosen file is
// bytes too, as the command line gave them.
QByteArray findDictionary(const QByteArray &programFolder, const QByteArray &chosenFile = {});

// Opens the file findDictionary() finds, which must then be a usable dictionary, and waits
// until it is read and checked. Throws DictionaryError as findDictionary() does, or with the
// reason the file there is unusable.
std::unique_ptr<Dictionary> openDictionary(const QByteArray &programFolder, const QByteArray &chosenFile = {});

} // namespace kodrevina
