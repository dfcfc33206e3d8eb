// The event and the origin time as a person types them.

#include "core/sismo/stations.h"
#include "verifie.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t taille)
{
    const QString texte = QString::fromUtf8(fuzz::octets(data, taille));
    if (const auto origine = vellaro::analyseOrigine(texte))
        fuzz::exige(std::isfinite(*origine), "origine finie");
    QString erreur;
    const auto e = vellaro::analyseEvenement(texte, &erreur);
    if (!e) {
        fuzz::exige(!erreur.isEmpty(), "refus expliqué");
        return 0;
    }
    fuzz::exige(std::abs(e->latitude) <= 90 && e->longitude >= -180 && e->longitude <= 360
                    && e->profondeur >= 0 && e->profondeur <= 700 && std::isfinite(e->origine),
                "événement dans les bornes");
    // What is written back must read back the same, to the ten digits and
    // the millisecond it is written with.
    const auto relu = vellaro::analyseEvenement(vellaro::texteEvenement(*e));
    fuzz::exige(relu && std::abs(relu->latitude - e->latitude) < 1e-6
                    && std::abs(relu->longitude - e->longitude) < 1e-6
                    && std::abs(relu->profondeur - e->profondeur) < 1e-6
                    && std::abs(relu->origine - e->origine) < 1e-3,
                "relecture de l'événement");
    return 0;
}
