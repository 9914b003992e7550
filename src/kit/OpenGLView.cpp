/*
 * Answers the GL view support question with a constant, querying no context.
 */
#include "kit/OpenGLView.h"

namespace kit
{
bool OpenGLView::isSupported()
{
    return true;
}
} // namespace kit
