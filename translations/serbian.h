#pragma once

class QCoreApplication;

namespace kodrevina {

// Gives the application Qt's own texts in Serbian (Latin letters, no diacritics) from the
// program's catalogue: every text the player or a user of the builder reads is Serbian,
// whatever the system's language. Call once the application exists and before anything
// asks Qt for a text (QCommandLineParser's help option, for one, takes its text when added).
void installSerbian(QCoreApplication &application);

} // namespace kodrevina
