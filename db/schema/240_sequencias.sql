/* The numbering of this program's own registers: a sequence hands out each
   new waiver's code, so that two workstations saving at once never take the
   same one. */
CREATE SEQUENCE GEN_KVOQZ_DISPINEX;
