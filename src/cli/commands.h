#pragma once

// One function per command; argv[0] is the command's name. Exit codes: 0 done,
// 1 input refused (unreadable file, inconsistent values), 2 bad arguments.
int commandeTraveltimes(int argc, char* argv[]);
int commandeMoho(int argc, char* argv[]);
int commandeLvz(int argc, char* argv[]);
int commandeRender(int argc, char* argv[]);
int commandeHodochrone(int argc, char* argv[]);
int commandeConvert(int argc, char* argv[]);
int commandeSismogramme(int argc, char* argv[]);
// `render sismogrammes FILE... --out F.png`; argv[0] is "sismogrammes".
int commandeRenderSismogrammes(int argc, char* argv[]);
int commandeLocalise(int argc, char* argv[]);
// `render localisation --picks F --stations S --out F.png`; argv[0] is "localisation".
int commandeRenderLocalisation(int argc, char* argv[]);
