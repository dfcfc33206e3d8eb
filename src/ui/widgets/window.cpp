#include "ui/widgets/window.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>

namespace vellaro {

void fixeZoneClient(QMainWindow* window, int width, int height)
{
    const int menu = window->menuWidget() ? window->menuBar()->sizeHint().height() : 0;
    if (window->centralWidget())
        window->centralWidget()->setMinimumSize(width, height);
    window->resize(width, height + menu);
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

void centreSurEcran(QWidget* window)
{
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    window->move(area.x() + (area.width() - window->width()) / 2,
                 area.y() + (area.height() - window->height()) / 2);
}

} // namespace vellaro
