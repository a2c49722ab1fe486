#include "serbian.h"

#include <QCoreApplication>
#include <QTranslator>

namespace kodrevina {

void installSerbian(QCoreApplication &application)
{
    // Built into the program (see CMakeLists.txt), so it is always there.
    auto *translator = new QTranslator(&application);
    if (translator->load(QStringLiteral(":/i18n/qt_sr_Latn.qm")))
        QCoreApplication::installTranslator(translator);
    else
        qWarning("The Serbian catalogue of Qt's texts is missing from the program");
}

} // namespace kodrevina
