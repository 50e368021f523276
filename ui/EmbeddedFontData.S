// The embedded font's bytes and their count. VORNORVEL_FONT_FILE is the built font's path,
// given by the build.

    .section .rodata.vornorvel_font, "a"
    .balign 16
    .globl vornorvel_font_data
    .hidden vornorvel_font_data
    .type vornorvel_font_data, @object
vornorvel_font_data:
    .incbin VORNORVEL_FONT_FILE
vornorvel_font_end:
    .size vornorvel_font_data, vornorvel_font_end - vornorvel_font_data
    .byte 0

    .balign 4
    .globl vornorvel_font_size
    .hidden vornorvel_font_size
    .type vornorvel_font_size, @object
vornorvel_font_size:
    .long vornorvel_font_end - vornorvel_font_data
    .size vornorvel_font_size, 4

    .section .note.GNU-stack, "", @progbits
