/*
 * Keeps one process-wide window registry, and stores the closing flag as a dynamic property of the
 * application object.
 */
#include "ui/widgets/fenetres.h"

#include <QCoreApplication>
#include <QVariant>

namespace vellaro {

namespace {
constexpr const char* kFermeture = "vellaroFermeture";
} // namespace

RegistreFenetres& fenetres()
{
    static RegistreFenetres registre;
    return registre;
}

bool programmeEnFermeture()
{
    const QCoreApplication* app = QCoreApplication::instance();
    // False without an application, and also before any announcement, since an unset property
    // converts to false.
    return app && app->property(kFermeture).toBool();
}

void annonceFermeture(bool enFermeture)
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->setProperty(kFermeture, enFermeture);
}

} // namespace vellaro
