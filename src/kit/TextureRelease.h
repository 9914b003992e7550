// Kit-internal: GL texture names freed by objects that may die without a current context (bitmaps, vector
// caches). Names are queued here and deleted by the renderer at the start of its next frame.
#pragma once

namespace kit::detail
{
/// Queues a texture name for deletion; 0 is ignored. No GL call happens here.
void releaseTexture(unsigned name);
/// Deletes every queued name; call with the context current.
void deleteReleasedTextures();
/// Forgets the queue without GL calls (the context is gone): every name made so far belongs to no context now.
void dropReleasedTextures();
/// Counts the GL contexts gone; a texture name made under one count means nothing under another.
unsigned contextGeneration();
} // namespace kit::detail
