// Alt with a letter or digit is a mnemonic. Qt's text fields take the letter
// of an Alt combination that no button, label or menu answered as if it
// were typed (Alt+H typed "h" into the field with the focus, and OK would
// have saved it): the guard drops such a key before a text field sees it.
#pragma once

class QObject;
class QKeyEvent;

namespace ostrel {

// Whether key, sent to target, is an Alt+letter (or digit) that a text
// field would type.
bool IsStrayMnemonic(const QObject* target, const QKeyEvent& key);

// Installs the guard on the application, once however often it is called;
// each window calls it as it is built, so that it holds in every program
// and test that shows one.
void GuardAltLetters();

}  // namespace ostrel
