// Reader engagement: the tension and pacing of each scene, the scenes that end
// on a cliffhanger, and the advice they give.
import type { LocalChapter, LocalScene } from '@/data/functions/types';
import { mean, populationStd } from './stats';

export interface EngagementPoint {
  label: string;
  tension: number;
  cliffhanger: boolean;
  pacing: number;
}

export interface Recommendation {
  key: string;
  /** The message's text key in the `analytics` namespace and its values. */
  message: string;
  values: Record<string, string | number>;
}

const TAIL_LENGTH = 120;
// One to three of ? ! …, a closing quote at most, then white space.
const CLIFFHANGER_END = /[?!…？！]{1,3}['"’”»]?\s*$/u;

export function endsOnCliffhanger(plainText: string): boolean {
  return CLIFFHANGER_END.test(plainText.slice(-TAIL_LENGTH).trimEnd());
}

type SceneFigures = Pick<LocalScene, 'id' | 'title' | 'wordCount' | 'tension'>;

export function engagementPoints(scenes: readonly SceneFigures[], cliffhangers: ReadonlySet<string>): EngagementPoint[] {
  const average = mean(scenes.map((s) => Number(s.wordCount) || 0));
  return scenes.map((scene, index) => ({
    label: scene.title ? [...scene.title].slice(0, 14).join('') : `#${index + 1}`,
    tension: Number(scene.tension) || 0,
    cliffhanger: cliffhangers.has(scene.id),
    pacing: average > 0 ? Math.round((100 * (Number(scene.wordCount) || 0)) / average) : 100,
  }));
}

interface RuleInputs {
  points: readonly EngagementPoint[];
  chapters: readonly Pick<LocalChapter, 'id' | 'title'>[];
  scenes: readonly Pick<LocalScene, 'chapterId' | 'wordCount'>[];
}

type Rule = (inputs: RuleInputs) => Recommendation[];

const middleActTension: Rule = ({ points }) => {
  const middle = points.slice(Math.floor(points.length / 3), Math.floor((2 * points.length) / 3));
  if (middle.length < 2) return [];
  const average = mean(middle.map((p) => p.tension));
  return average < 35 ? [{ key: 'act2tension', message: 'recAct2Tension', values: { mean: Math.round(average) } }] : [];
};

const noCliffhanger: Rule = ({ points }) =>
  points.length >= 3 && !points.some((p) => p.cliffhanger) ? [{ key: 'nocliffhanger', message: 'recNoCliffhanger', values: {} }] : [];

const longChapters: Rule = ({ chapters, scenes }) => {
  if (chapters.length <= 1) return [];
  const words = new Map<string, number>(chapters.map((c) => [c.id, 0]));
  for (const scene of scenes) {
    if (words.has(scene.chapterId)) words.set(scene.chapterId, (words.get(scene.chapterId) ?? 0) + (Number(scene.wordCount) || 0));
  }
  const average = mean([...words.values()]);
  return chapters.flatMap((chapter) => {
    const count = words.get(chapter.id) ?? 0;
    return count > 2 * average && count > 1000
      ? [{ key: `longch-${chapter.title}`, message: 'recLongChapter', values: { title: chapter.title, words: count, mean: Math.round(average) } }]
      : [];
  });
};

const unevenPacing: Rule = ({ points }) => {
  if (points.length < 4) return [];
  const pacing = points.map((p) => p.pacing);
  const centre = mean(pacing);
  return centre > 0 && populationStd(pacing, centre) / centre > 0.6 ? [{ key: 'pacingvar', message: 'recPacingVariance', values: {} }] : [];
};

const flatArc: Rule = ({ points }) => {
  if (points.length < 4) return [];
  const peak = Math.max(...points.map((p) => p.tension));
  return peak < 50 ? [{ key: 'flatarc', message: 'recFlatArc', values: { max: peak } }] : [];
};

const RULES: readonly Rule[] = [middleActTension, noCliffhanger, longChapters, unevenPacing, flatArc];

export function recommendations(inputs: RuleInputs): Recommendation[] {
  return RULES.flatMap((rule) => rule(inputs));
}
