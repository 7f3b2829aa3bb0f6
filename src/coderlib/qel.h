/* The table coder's interface for the programs that load it: three functions with C linkage,
   exported under their plain names. The coder enciphers one byte at a time with a key stream that
   initialize_coder starts; each thread has its own stream. */
#ifndef KAVO_QEL_H
#define KAVO_QEL_H

#ifdef __cplusplus
extern "C" {
#endif

/* Starts the key stream of the calling thread at the installation's seed. */
void initialize_coder(void);

/* The enciphered form of the low 8 bits of `byte` with the next key value: 0 to 256, where 256 is
   stored as the byte 0. */
int code(int byte);

/* The plain byte (0 to 255) of the low 8 bits of an enciphered `byte` with the next key value. */
int decode(int byte);

#ifdef __cplusplus
}
#endif

#endif
