/*
 * Appends a number as NumberText gives it, then one space.
 */
#include "text_writer.h"

#include "number_text.h"

namespace quorl {

void TextWriter::WriteNumberItem(float value) {
  bytes_ += NumberText(value);
  bytes_ += ' ';
}

}  // namespace quorl
