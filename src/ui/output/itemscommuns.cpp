/*
 * Turns menu entries into wired actions: each builder obtains a shortcut-bearing QAction from
 * item, then connects its triggered signal to closing the window, to copying or printing a
 * picture, or to showing an information page. The window is both the parent of the action and the
 * context of the connection, so both end with it, while the container merely displays the action.
 */
#include "ui/output/itemscommuns.h"

#include "ui/info/info_b.h"
#include "ui/output/sortie.h"
#include "ui/widgets/fenetres.h"
#include "ui/widgets/window.h"

#include <QWidget>

namespace vellaro {

namespace {

QAction* item(QWidget* conteneur, QWidget* fenetre, const char* nom, const QString& libelle,
              const QKeySequence& touche)
{
    auto* action = new QAction(libelle, fenetre);
    action->setObjectName(QString::fromLatin1(nom));
    action->setShortcut(touche);
    conteneur->addAction(action);
    return action;
}

} // namespace

QAction* itemFermer(QWidget* conteneur, QWidget* fenetre, const char* nom, const QString& libelle)
{
    QAction* a = item(conteneur, fenetre, nom, libelle, QKeySequence(Qt::CTRL | Qt::Key_W));
    QObject::connect(a, &QAction::triggered, fenetre, &QWidget::close);
    return a;
}

QAction* itemImage(QWidget* conteneur, QWidget* fenetre, const char* nom, const QString& libelle, bool imprime,
                   std::function<QImage()> image)
{
    QAction* a = item(conteneur, fenetre, nom, libelle,
                      QKeySequence(Qt::CTRL | (imprime ? Qt::Key_P : Qt::Key_C)));
    a->setData(imprime ? 1 : 0);
    // The picture is drawn when the action fires, not when the menu is built, so it shows the
    // window's state at that moment.
    QObject::connect(a, &QAction::triggered, fenetre,
                     [image = std::move(image), imprime] { copieOuImprime(image(), imprime ? 1 : 0); });
    return a;
}

QAction* itemInformation(QWidget* conteneur, QWidget* fenetre, const char* nom, const QString& libelle, int page)
{
    QAction* a = item(conteneur, fenetre, nom, libelle, QKeySequence(Qt::Key_F1));
    QObject::connect(a, &QAction::triggered, fenetre, [page] { montreInformation(page); });
    return a;
}

void montreInformation(int page)
{
    TInfo_b* info = fenetres().Info_b;
    if (info && info->Affiche(page))
        metDevant(info);
}

} // namespace vellaro
