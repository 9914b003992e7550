// Kit-internal: GL texture names freed by objects that may die without a current context (bitmaps, vector
// caches). Names are queued here and deleted by the renderer at the start of its next frame.
#pragma once

namespace kit::detail
{
/// Queues a texture name made under context (the contextGeneration() then) for deletion; 0 is ignored, and so
/// is a name of a context that is gone, which may name another texture in the current one. No GL call here.
void releaseTexture(unsigned name, unsigned context);
/// Deletes every queued name; call with the context current. True when there were any.
bool deleteReleasedTextures();
/// Forgets the queue without GL calls (the context is gone): every name made so far belongs to no context now.
void dropReleasedTextures();
/// Counts the GL contexts gone; a texture name made under one count means nothing under another.
unsigned contextGeneration();
} // namespace kit::detail
