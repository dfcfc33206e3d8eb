#include "ui/widgets/raccourcis.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

namespace vellaro {

namespace {

class FiltreRaccourcis : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* cible, QEvent* e) override
    {
        if (e->type() != QEvent::ShortcutOverride || !cible->isWidgetType())
            return false;
        auto* touche = static_cast<QKeyEvent*>(e);
        const bool copie = touche->matches(QKeySequence::Copy);
        if (!copie && !touche->matches(QKeySequence::Print))
            return false;
        if (copie && texteSelectionne(static_cast<QWidget*>(cible)))
            return false;
        // Swallowed unaccepted: the widget does not claim the key, so the
        // window's shortcut runs.
        return true;
    }
};

} // namespace

bool texteSelectionne(const QWidget* focus)
{
    if (const auto* ligne = qobject_cast<const QLineEdit*>(focus)) {
        // A spin box selects its digits whenever it is stepped: that is no
        // choice of the pupil's.
        return ligne->hasSelectedText() && !qobject_cast<const QAbstractSpinBox*>(ligne->parentWidget());
    }
    if (const auto* texte = qobject_cast<const QTextEdit*>(focus))
        return texte->textCursor().hasSelection();
    if (const auto* texte = qobject_cast<const QPlainTextEdit*>(focus))
        return texte->textCursor().hasSelection();
    if (const auto* etiquette = qobject_cast<const QLabel*>(focus))
        return etiquette->hasSelectedText();
    return false;
}

void donnePrioriteAuxRaccourcis()
{
    static QPointer<FiltreRaccourcis> filtre;
    if (filtre || !qApp)
        return;
    filtre = new FiltreRaccourcis(qApp);
    qApp->installEventFilter(filtre);
}

} // namespace vellaro
