#pragma once

// The ISO 9660 image of a disc layout: the bridge from DisposicionDisco to libisofs.

#include <QString>

#include <libburn/libburn.h>
// Under C++ libburn declares itself in namespace burn, while libisofs and libisoburn name its
// types unqualified. libisofs also declares a global burn_source of its own: it is renamed here,
// and its burn sources are taken as libburn's (the same C type) with fuenteBurn().
using namespace burn;
#define burn_source burn_source_isofs
#include <libisofs/libisofs.h>
#undef burn_source
#include <libisoburn/libisoburn.h>

struct AjustesGrabadora;
class DisposicionDisco;

// Makes the image's tree the layout's: its folders, the files added from the file system, and the
// entries imported from a written session. When the image was read from that session, the imported
// entries are already there and what the layout no longer holds is removed; otherwise they are
// taken from importada (null when there is none). False with the reason when a file cannot be added.
bool vuelcaDisposicion(IsoImage *imagen, const DisposicionDisco &disposicion, IsoImage *importada,
                       QString *error);

// The volume, system, publisher and preparer identifiers of the settings.
void fijaIdentificadores(IsoImage *imagen, const AjustesGrabadora &ajustes);

// Makes the image bootable from the settings' boot image (none when it is empty): the file goes into
// the root under its own name with the boot catalogue "boot.cat". A floppy-sized image is started as
// a floppy, any other without emulation. False with the reason when it cannot be done.
bool ponArranque(IsoImage *imagen, const QString &imagenArranque, QString *error);

// Image generation options for a disc session (libisoburn) from the settings; to be destroyed with
// isoburn_igopt_destroy.
isoburn_imgen_opts *opcionesSesion(const AjustesGrabadora &ajustes, bool imagenSuelta);
// The same for an image file written with libisofs alone; to be freed with iso_write_opts_free.
IsoWriteOpts *opcionesImagen(const AjustesGrabadora &ajustes);

inline burn::burn_source *fuenteBurn(burn_source_isofs *fuente) {
    return reinterpret_cast<burn::burn_source *>(fuente);
}

// The text of a libisofs error code.
QString textoErrorIso(int codigo);
