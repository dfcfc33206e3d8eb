/*
 * Replaces Qt's message handler for the whole process with one that lets critical and fatal
 * messages through to stderr and sifts the others by build type.
 */
#include "cli/messages.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <cstdio>

namespace vellaro::cli {

namespace {

// Its one call is compiled out when NDEBUG is defined, hence the attribute against an
// unused-function warning.
[[maybe_unused]] bool bavardagePlateforme(const QMessageLogContext& contexte, const QString& message)
{
    // The category pointer may be null, and the test gives startsWith an empty text instead.
    const QByteArray categorie = contexte.category ? contexte.category : "";
    return categorie.startsWith("qt.qpa") || message.contains(QLatin1String("XDG_RUNTIME_DIR"))
           || message.contains(QLatin1String("propagateSizeHints"));
}

void filtre(QtMsgType type, const QMessageLogContext& contexte, const QString& message)
{
    if (type != QtCriticalMsg && type != QtFatalMsg) {
#ifdef NDEBUG
        const bool garde = false;
#else
        const bool garde = !bavardagePlateforme(contexte, message);
#endif
        if (!garde)
            return;
    }
    std::fprintf(stderr, "%s\n", qFormatLogMessage(type, contexte, message).toLocal8Bit().constData());
}

} // namespace

void filtreMessagesQt()
{
    qInstallMessageHandler(filtre);
}

} // namespace vellaro::cli
