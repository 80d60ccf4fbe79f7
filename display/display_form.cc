// Stands in for the forms' writers until they land: no form is built.
#include "display/display_form.h"

#include <string>

#include "util/fatal_error.h"

namespace quorl {

std::unique_ptr<DisplayWriter> NewFormWriter(DisplayForm form, ByteSink& /*out*/,
                                             const FormOptions& /*options*/) {
  throw FatalError(error_text::kIllegalFunctionCall, site::kWriteFile,
                   "the form " + std::string(DisplayFormName(form)) + " is not built in");
}

}  // namespace quorl
