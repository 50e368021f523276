// The embedded font's bytes and their count. VORNORVEL_FONT_FILE is the built font's path,
// given by the build. ELF (Linux) symbols are hidden inside the plug-in; PE/COFF (Windows)
// symbols are not exported from a DLL unless asked to be.

#if defined (__ELF__)
    .section .rodata.vornorvel_font, "a"
#else
    .section .rdata, "dr"
#endif
    .balign 16
    .globl vornorvel_font_data
#if defined (__ELF__)
    .hidden vornorvel_font_data
    .type vornorvel_font_data, @object
#endif
vornorvel_font_data:
    .incbin VORNORVEL_FONT_FILE
vornorvel_font_end:
#if defined (__ELF__)
    .size vornorvel_font_data, vornorvel_font_end - vornorvel_font_data
#endif
    .byte 0

    .balign 4
    .globl vornorvel_font_size
#if defined (__ELF__)
    .hidden vornorvel_font_size
    .type vornorvel_font_size, @object
#endif
vornorvel_font_size:
    .long vornorvel_font_end - vornorvel_font_data
#if defined (__ELF__)
    .size vornorvel_font_size, 4

    .section .note.GNU-stack, "", @progbits
#endif
