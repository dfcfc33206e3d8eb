#include "ui/widgets/window.h"

#include "ui/widgets/miseaechelle.h"

#include <QAction>
#include <QEvent>
#include <QPointer>
#include <QWindow>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <algorithm>

namespace vellaro {

namespace {

// Runs `redimension` after each resize of the widget it watches, `ecran`
// after each change of its screen.
class FiltreRedimension : public QObject {
public:
    FiltreRedimension(QObject* parent, std::function<void()> redimension, std::function<void()> ecran)
        : QObject(parent)
        , Redimension(std::move(redimension))
        , Ecran(std::move(ecran))
    {
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Resize)
            Redimension();
        else if (changeDEcran(e))
            Ecran();
        return false;
    }

private:
    std::function<void()> Redimension, Ecran;
};

} // namespace

void fixeZoneClient(QMainWindow* window, int width, int height)
{
    const int menu = window->menuWidget() ? window->menuBar()->sizeHint().height() : 0;
    if (window->centralWidget())
        window->centralWidget()->setMinimumSize(width, height);
    window->resize(width, height + menu);
}

void zoneAEchelle(QMainWindow* window, QWidget* zone, MiseAEchelle& echelle, int width,
                  int height, std::function<void()> change)
{
    window->setCentralWidget(zone);
    echelle.retiens(zone);
    // Not below the factor's floor of a quarter, where nothing is legible.
    zone->setMinimumSize(width / 4, height / 4);
    const int menu = window->menuWidget() ? window->menuBar()->sizeHint().height() : 0;
    window->resize(width, height + menu);
    auto* filtre = new FiltreRedimension(
        zone,
        [zone, &echelle, change] {
            if (echelle.applique(echelle.facteurPour(zone->size())) && change)
                change();
        },
        [change] {
            if (change)
                change();
        });
    zone->installEventFilter(filtre);
}

bool changeDEcran(const QEvent* e)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    if (e->type() == QEvent::DevicePixelRatioChange)
        return true;
#endif
    return e->type() == QEvent::ScreenChangeInternal;
}

void tiensDansEcran(QWidget* window, const QWidget* modele)
{
    const QScreen* ecran = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!ecran)
        return;
    const QSize cadre = tailleCadre(window, modele) - window->size();
    const QSize place = ecran->availableGeometry().size() - cadre;
    if (window->width() <= place.width() && window->height() <= place.height())
        return;
    // The client area shrinks in proportion, as its content does; the menu bar keeps its height.
    const auto* principale = qobject_cast<const QMainWindow*>(window);
    const int menu = principale && principale->menuWidget() ? principale->menuWidget()->sizeHint().height() : 0;
    const double k = std::min(double(place.width()) / window->width(),
                              double(place.height() - menu) / (window->height() - menu));
    window->resize(static_cast<int>(window->width() * k),
                   static_cast<int>((window->height() - menu) * k) + menu);
}

void fermeParClavier(QWidget* window)
{
    auto* fermer = new QAction(window);
    fermer->setShortcut(Qt::CTRL | Qt::Key_W);
    QObject::connect(fermer, &QAction::triggered, window, &QWidget::close);
    window->addAction(fermer);
}

QSize tailleCadre(const QWidget* window, const QWidget* modele)
{
    const QSize cadre = window->frameGeometry().size();
    if (cadre != window->size() || !modele)
        return cadre;
    const QSize marges = modele->frameGeometry().size() - modele->size();
    return window->size() + marges;
}

void placeFenetre(QWidget* window, const QWidget* modele,
                  const std::function<QPoint(const QSize&)>& coin)
{
    window->move(coin(tailleCadre(window, modele)));
    if (window->frameGeometry().size() != window->size())
        return;
    auto* attente = new QTimer(window);
    attente->setInterval(20);
    QObject::connect(attente, &QTimer::timeout, window, [window, attente, coin, essais = 0]() mutable {
        const bool encadree = window->frameGeometry().size() != window->size();
        if (encadree && window->isVisible())
            window->move(coin(window->frameGeometry().size()));
        if (encadree || ++essais > 50) {
            attente->stop();
            attente->deleteLater();
        }
    });
    attente->start();
}

namespace {

const QScreen* ecranDe(const QWidget* window)
{
    return window->screen() ? window->screen() : QGuiApplication::primaryScreen();
}

QPoint coinCentre(const QRect& area, const QSize& taille)
{
    return {area.x() + (area.width() - taille.width()) / 2,
            area.y() + (area.height() - taille.height()) / 2};
}

} // namespace

void centreSurEcran(QWidget* window)
{
    const QScreen* screen = ecranDe(window);
    if (!screen)
        return;
    window->move(coinCentre(screen->geometry(), window->size()));
}

void centreCadreSurEcran(QWidget* window, const QWidget* modele)
{
    const QScreen* screen = ecranDe(window);
    if (!screen)
        return;
    const QRect area = screen->geometry();
    placeFenetre(window, modele, [area](const QSize& cadre) { return coinCentre(area, cadre); });
}

namespace {

// Some window managers (openbox) minimise a transient window together with
// the window it is transient for, and minimising that one minimises all its
// transients. A window is minimised from its frame or its menu once the window
// manager has given it the focus, so when the main window is minimised while a
// window transient for it has the focus, the request was that window's: it is
// hidden alone, as if closed, and the main window comes back with the others.
// Window managers that minimise the transient window alone never minimise the
// main window here, and the pupil's own minimising of the main window, which
// has the focus then, minimises the whole program as before.
class GardeReduction : public QObject {
public:
    explicit GardeReduction(QWidget* principale)
        : QObject(principale)
        , Principale(principale)
    {
        principale->installEventFilter(this);
        connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* w) {
            // Losing the focus to no window of the program, as when the window
            // manager minimises, leaves the last one named.
            if (w)
                DerniereActive = w;
        });
    }

    void ajoute(QWidget* fenetre) { Fenetres.append(fenetre); }

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override
    {
        if (objet == Principale && evenement->type() == QEvent::WindowStateChange
            && (Principale->windowState() & Qt::WindowMinimized)) {
            if (QWidget* cible = fenetreActive())
                // After the window manager's own minimising of the transient windows.
                QTimer::singleShot(0, this, [this, cible = QPointer<QWidget>(cible)] {
                    if (!cible || !(Principale->windowState() & Qt::WindowMinimized))
                        return;
                    cible->hide();
                    metDevant(Principale);
                });
        }
        return false;
    }

private:
    QWidget* fenetreActive() const
    {
        if (!DerniereActive)
            return nullptr;
        for (const QPointer<QWidget>& f : Fenetres)
            if (f && f->isVisible() && f->windowHandle() == DerniereActive)
                return f;
        return nullptr;
    }

    QWidget* Principale;
    QList<QPointer<QWidget>> Fenetres;
    QPointer<QWindow> DerniereActive;
};

} // namespace

void rattacheA(QWidget* fenetre, QWidget* principale)
{
    // Qt names the parent as the transient parent, and X11 window managers
    // honour it only for a dialog-type window; the usual frame buttons stay.
    // move() keeps the meaning of the window's own move() (a frame position
    // until it is first shown), which setGeometry() would not.
    const QPoint coin = fenetre->pos();
    const QSize taille = fenetre->size();
    const Qt::WindowFlags type = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                                 | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;
    fenetre->setParent(principale, (fenetre->windowFlags() & ~Qt::WindowType_Mask) | type);
    fenetre->resize(taille);
    fenetre->move(coin);
    GardeReduction* garde = nullptr;
    for (QObject* enfant : principale->children())
        if (!garde)
            garde = dynamic_cast<GardeReduction*>(enfant);
    if (!garde)
        garde = new GardeReduction(principale);
    garde->ajoute(fenetre);
}

void metDevant(QWidget* fenetre)
{
    if (fenetre->windowState() & Qt::WindowMinimized)
        fenetre->setWindowState(fenetre->windowState() & ~Qt::WindowMinimized);
    fenetre->show();
    fenetre->raise();
    fenetre->activateWindow();
}

void centreSurFenetre(QWidget* fenetre, const QWidget* principale)
{
    placeFenetre(fenetre, principale, [principale](const QSize& cadre) {
        return coinCentre(principale->frameGeometry(), cadre);
    });
}

} // namespace vellaro
