#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace vellaro {

// The program's error box: a modal message with a single "OK" button. Tests
// install a hook that receives the message instead of blocking on the box.
void afficheErreur(QWidget* parent, const QString& message);

using ErreurHook = std::function<void(const QString&)>;
// Returns the previous hook; an empty hook restores the real box.
ErreurHook setErreurHook(ErreurHook hook);

} // namespace vellaro
