/* The bundled switch for the peer simulator: a user who switches on and off for ever, and the
   switch interface. One event of our trace stands for one rendezvous and one assignment here,
   so a run of 2n steps is the peer's n events. */
mtype = { switch_on, switch_off };
chan s = [0] of { mtype };

active proctype user() {
  do
  :: s!switch_on; s!switch_off
  od
}

active proctype Switch() {
  bool lit = false;
  do
  :: s?switch_on -> lit = true
  :: s?switch_off -> lit = false
  od
}
