/*
 * Opens the topic for a non-zero help context, otherwise the help contents.
 */
#include "ui/help/help_request.h"

namespace ostrel {

void ShowHelpFor(HelpViewer* help, int helpContext) {
  if (!help) return;
  if (helpContext)
    help->ShowTopic(helpContext);
  else
    help->ShowContents();
}

}  // namespace ostrel
