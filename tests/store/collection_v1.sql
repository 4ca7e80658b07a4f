-- A collection as Clutchcast's version-1 store wrote it (its .dump, with the
-- header's two pragmas): every kind of record, and a normal-looking Smoke
-- "het Motley, het Stripe", which the loci cannot hold but the file keeps.
PRAGMA application_id = 1131181155;
PRAGMA user_version = 1;
PRAGMA journal_mode = WAL;
BEGIN TRANSACTION;
CREATE TABLE animal (
  id      INTEGER PRIMARY KEY,
  name    TEXT NOT NULL UNIQUE,
  sex     TEXT NOT NULL CHECK (sex IN ('female', 'male', 'unknown')),
  status  TEXT NOT NULL CHECK (status IN ('active', 'holdback', 'sold', 'deceased')),
  hatched INTEGER,
  notes   TEXT NOT NULL DEFAULT '',
  dam_id  INTEGER REFERENCES animal (id),
  sire_id INTEGER REFERENCES animal (id),
  CHECK ((dam_id IS NULL) = (sire_id IS NULL))
);
INSERT INTO animal VALUES(1,'Peach','female','active',2021,'bought at Hamm, «ruby» eyes',NULL,NULL);
INSERT INTO animal VALUES(2,'Bolt','male','active',2020,'',NULL,NULL);
INSERT INTO animal VALUES(3,'Smoke','male','active',2019,'',NULL,NULL);
INSERT INTO animal VALUES(4,'Opaline','female','holdback',NULL,'',NULL,NULL);
INSERT INTO animal VALUES(5,'Ember','female','active',2023,'',1,2);
INSERT INTO animal VALUES(6,'Flint','male','active',2023,'',1,2);
INSERT INTO animal VALUES(7,'Ash','unknown','sold',NULL,'',NULL,NULL);
CREATE TABLE animal_look (
  animal_id INTEGER NOT NULL REFERENCES animal (id) ON DELETE CASCADE,
  gene      TEXT NOT NULL,
  PRIMARY KEY (animal_id, gene)
) WITHOUT ROWID;
INSERT INTO animal_look VALUES(2,'Anery A');
INSERT INTO animal_look VALUES(2,'Stripe');
INSERT INTO animal_look VALUES(4,'Amel');
INSERT INTO animal_look VALUES(4,'Lavender');
INSERT INTO animal_look VALUES(6,'Anery A');
INSERT INTO animal_look VALUES(6,'Hypo');
INSERT INTO animal_look VALUES(7,'Bloodred');
INSERT INTO animal_look VALUES(7,'Charcoal');
CREATE TABLE animal_het (
  animal_id INTEGER NOT NULL REFERENCES animal (id) ON DELETE CASCADE,
  gene      TEXT NOT NULL,
  certainty TEXT NOT NULL CHECK (certainty IN ('100%', '66%', '50%')),
  PRIMARY KEY (animal_id, gene)
) WITHOUT ROWID;
INSERT INTO animal_het VALUES(1,'Amel','66%');
INSERT INTO animal_het VALUES(1,'Hypo','100%');
INSERT INTO animal_het VALUES(2,'Caramel','50%');
INSERT INTO animal_het VALUES(3,'Motley','100%');
INSERT INTO animal_het VALUES(3,'Stripe','100%');
INSERT INTO animal_het VALUES(5,'Anery A','100%');
CREATE TABLE clutch (
  id      INTEGER PRIMARY KEY,
  dam_id  INTEGER NOT NULL REFERENCES animal (id),
  sire_id INTEGER NOT NULL REFERENCES animal (id),
  laid    TEXT,
  eggs    INTEGER CHECK (eggs IS NULL OR eggs >= 0)
);
INSERT INTO clutch VALUES(1,1,2,'2023-05-02',12);
INSERT INTO clutch VALUES(2,4,3,'2025-06-01',9);
CREATE TABLE clutch_baby (
  id        INTEGER PRIMARY KEY,
  clutch_id INTEGER NOT NULL REFERENCES clutch (id) ON DELETE CASCADE,
  count     INTEGER NOT NULL CHECK (count > 0)
);
INSERT INTO clutch_baby VALUES(1,1,6);
INSERT INTO clutch_baby VALUES(2,1,2);
INSERT INTO clutch_baby VALUES(3,1,1);
INSERT INTO clutch_baby VALUES(4,2,3);
INSERT INTO clutch_baby VALUES(5,2,2);
CREATE TABLE clutch_baby_look (
  baby_id INTEGER NOT NULL REFERENCES clutch_baby (id) ON DELETE CASCADE,
  gene    TEXT NOT NULL,
  PRIMARY KEY (baby_id, gene)
) WITHOUT ROWID;
INSERT INTO clutch_baby_look VALUES(2,'Anery A');
INSERT INTO clutch_baby_look VALUES(3,'Amel');
INSERT INTO clutch_baby_look VALUES(3,'Anery A');
INSERT INTO clutch_baby_look VALUES(3,'Hypo');
INSERT INTO clutch_baby_look VALUES(4,'Motley');
INSERT INTO clutch_baby_look VALUES(5,'Amel');
INSERT INTO clutch_baby_look VALUES(5,'Lavender');
INSERT INTO clutch_baby_look VALUES(5,'Stripe');
CREATE INDEX animal_dam ON animal (dam_id);
CREATE INDEX animal_sire ON animal (sire_id);
CREATE INDEX clutch_dam ON clutch (dam_id);
CREATE INDEX clutch_sire ON clutch (sire_id);
CREATE INDEX clutch_baby_clutch ON clutch_baby (clutch_id);
COMMIT;
