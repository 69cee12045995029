/* A key driver that serves a key image file in place of a hardware key. Settings:
   EXAMPLE_KEY_IMAGE  the image file: byte n of the file is key address n
   EXAMPLE_KEY_FAIL   a key address: the read starting there fails
   EXAMPLE_KEY_BROKEN when set, open fails, as if the vendor's runtime were missing */
#include <stdio.h>
#include <stdlib.h>
#include <tesmarin/keydriver.h>

int tesmarin_key_driver_abi(void)
{
    return TESMARIN_KEY_DRIVER_ABI;
}

int tesmarin_key_open(void)
{
    return getenv("EXAMPLE_KEY_BROKEN") != NULL;
}

int tesmarin_key_read(uint32_t address, uint32_t count, uint8_t* buffer)
{
    const char* image = getenv("EXAMPLE_KEY_IMAGE");
    const char* fail = getenv("EXAMPLE_KEY_FAIL");
    FILE* file = image != NULL ? fopen(image, "rb") : NULL; /* no file: no key attached */
    int failed = file == NULL || (fail != NULL && strtoul(fail, NULL, 10) == address) ||
                 fseek(file, (long)address, SEEK_SET) != 0;
    if (!failed)
        failed = fread(buffer, 1, count, file) == 0 && ferror(file);
    if (file != NULL)
        fclose(file);
    return failed;
}
