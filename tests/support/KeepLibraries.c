/* Preloaded into sanitized test runs only: libraries stay mapped to the end of the process, so the leak
   report names the GL driver's own allocations by library and the suppressions can match them. Without it
   the driver is unloaded when the window closes and its leaks show as "unknown module". */
int dlclose(void* handle);

int dlclose(void* handle)
{
    (void)handle;
    return 0;
}
