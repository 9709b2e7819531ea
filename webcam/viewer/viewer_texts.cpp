/*
 * Builds the missing-components message, placing the chat service's page from program_info between
 * its fixed steps.
 */
#include "webcam/viewer/viewer_texts.h"

#include "webcam/common/program_info.h"

std::string ViewerMissingComponentsText() {
  return std::string("Some components are missing.\nYou will need to:\n1) close Lumeni\n2) login to ") +
         kChatServicePage + "\n3) run the JAVA chat and view someones webcam.\n   After that Lumeni should work OK";
}
