#include "window_icon.h"

QIcon kodrevina::windowIcon()
{
    return QIcon::fromTheme(QStringLiteral(KODREVINA_APP_ID),
                            QIcon(QStringLiteral(":/icons/" KODREVINA_APP_ID ".svg")));
}
