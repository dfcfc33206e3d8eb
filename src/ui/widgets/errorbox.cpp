/*
 * Sends an error message to the installed hook, or else to a modal box that blocks until it is
 * closed.
 */
#include "ui/widgets/errorbox.h"

#include <QMessageBox>

namespace vellaro {

namespace {
ErreurHook& hook()
{
    // Built at the first call, so it is ready whatever the static initialisation order.
    static ErreurHook h;
    return h;
}
} // namespace

void afficheErreur(QWidget* parent, const QString& message)
{
    if (hook()) {
        hook()(message);
        return;
    }
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Erreur"), message, QMessageBox::Ok,
                    parent);
    box.exec();
}

ErreurHook setErreurHook(ErreurHook h)
{
    ErreurHook previous = std::move(hook());
    hook() = std::move(h);
    return previous;
}

} // namespace vellaro
